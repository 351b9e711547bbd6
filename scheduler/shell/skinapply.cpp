#include "skinapply.h"
