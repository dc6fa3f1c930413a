#include "export/XlsWriter.h"
