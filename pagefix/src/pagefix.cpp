#include "pagefix.h"
