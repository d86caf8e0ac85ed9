#pragma once
#include "core/Fine.h"
#include "app/Window.h"
