// The menu runs inside the assembled app, on its own Application (the text prompt needs widgets).
#include "support/ApplicationTestMain.h"
