// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base types that the profile calls need, without the window layer: those
// of the process services, and the anchor block. TRUE and FALSE come from the
// window layer's headers.

#include "platform/os/os_types.h"

// The anchor block belongs to the window layer; the profile calls only pass it
// on. The window layer declares it word for word alike.
typedef struct HAB_* HAB;
