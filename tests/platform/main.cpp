// The platform tests run on the app's own Application.
#include "support/ApplicationTestMain.h"
