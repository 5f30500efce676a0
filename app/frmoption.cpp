#include "app/frmoption.h"
