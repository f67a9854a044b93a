// The flashing library has no exports yet; the target exists so the program
// links against it from the start.
#include "fwflash.h"
