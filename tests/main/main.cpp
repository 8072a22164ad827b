// The assembled app's tests run on its own Application, as the app does.
#include "support/ApplicationTestMain.h"
