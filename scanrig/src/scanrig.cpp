#include "scanrig.h"
