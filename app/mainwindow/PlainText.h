#pragma once

#include <QString>

// A tool tip shows text that looks like markup as rich text; file names and tag texts may hold
// "<". This gives a tip that shows the text exactly as it stands.
QString plainToolTip(const QString& text);
