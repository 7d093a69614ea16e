#pragma once
#include <QString>

// The folder that holds "Rudovavo", "Languages", "Pictures", "Backup" and
// the help and layout files: CUEBRIX_HOME when set, else the folder of the
// executable.
QString programmordner();
// A file or folder inside the program folder.
QString programmpfad(const QString& relativ);
