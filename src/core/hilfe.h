#pragma once
// Opens the help file "Cuebrix.chm" of the program folder with the system's
// viewer; a missing file or viewer gives a message naming the file.
class QWidget;

// kontext: the help topic of the calling window (kept for viewers that can jump to it)
void hilfe_zeigen(int kontext = 0);
