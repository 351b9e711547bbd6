#include "picturebutton.h"
