#pragma once

// The geometry value types in one include.
#include "platform/ColorTransform.h"
#include "platform/Matrix.h"
#include "platform/Point.h"
#include "platform/Rectangle.h"
