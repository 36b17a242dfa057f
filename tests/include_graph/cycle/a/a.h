#include "b/b.h"
#pragma once
