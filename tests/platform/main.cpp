#include "support/QtTestMain.h"
