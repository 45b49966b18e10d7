// Anchors the moc output of the QObject-based interfaces in this library.
#include "ISkin.h"
#include "TAudioPlayer2.h"
#include "TAudioRecord2.h"
