#include "wirelink.h"
