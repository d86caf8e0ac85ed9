#include "core/Fine.h"
#include "build/LargeReport.h"
#include <Fixture.h>
