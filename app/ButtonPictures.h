#pragma once
// The pictures of the tool buttons and the program's icon, drawn here.

#include <QColor>
#include <QIcon>

// A 16 x 16 picture with its own disabled (grey) state.
QIcon exitPicture();
QIcon runPicture(const QColor& colour);  // green for 実行, yellow for 再実行
QIcon abortPicture();                    // a red circle crossed by a diagonal bar
QIcon optionPicture();
// The program's icon, 32 x 32.
QIcon programIcon();
