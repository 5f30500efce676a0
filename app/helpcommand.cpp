#include "app/helpcommand.h"
