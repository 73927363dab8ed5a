#include "iniout/TIniOut.h"
