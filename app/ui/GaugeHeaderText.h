#pragma once

#include "model/Descriptor.h"

#include <QString>

// The rich-text header above a gauge's block in the cyclogram editor: name,
// serial number, state, and the battery charge and memory share the edited
// program would take. A program that does not fit shows its memory line red.
// A gauge its last job found silent reads "No answer", as in its row.
QString gaugeHeaderText(const Descriptor& descriptor, int workState, double power, int flash, bool noAnswer = false);
