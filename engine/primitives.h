// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The correctly rounded primitive functions: each gives the extended value
// nearest to the exact result (ties to even, denormals as the x87 unit rounds
// them), the same bits on every processor. Failures show as the failure flags
// (float_status.h): invalid operation, division by zero, overflow.
// The functions of the table that are formulas are built from these.

#include "engine/extended.h"

namespace Engine::Primitive {

Extended Sin(Extended x);
Extended Cos(Extended x);
Extended Tan(Extended x);
Extended ArcTan(Extended x);
// The angle of the point (x, y), from -pi to pi.
Extended ArcTan2(Extended y, Extended x);
Extended Sqrt(Extended x);
Extended Exp(Extended x);
Extended Ln(Extended x);
Extended Log2(Extended x);
Extended Sinh(Extended x);
Extended Tanh(Extended x);

} // namespace Engine::Primitive
