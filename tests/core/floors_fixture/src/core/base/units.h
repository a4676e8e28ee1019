#pragma once

#include "core/data/population.h"
