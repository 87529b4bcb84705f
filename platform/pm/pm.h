// SPDX-License-Identifier: GPL-3.0-or-later
// Numora window layer: every call of the layer. Include this header, not the parts.
#pragma once

#include "platform/pm/pmdef.h"
#include "platform/pm/pmgpi.h"
#include "platform/pm/pmhelp.h"
#include "platform/pm/pmwin.h"
