#pragma once

#include "core/base/front_end.h"
