#include "app/frmver.h"
