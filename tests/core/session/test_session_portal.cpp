#include "FilesSessionSupport.h"
