#ifndef ISCANMODES_H
#define ISCANMODES_H

#include <QMetaType>

// Scan colour mode, as stored in "scanner/color_mode" and "docscan/type".
enum IColorMode : int { ColorModeColor = 0, ColorModeStamp = 1, ColorModeBlackWhite = 2, ColorModeGrey = 3 };

// Scan mode, as stored in "scanner/mode" and "docscan/mode".
enum IScannerMode : int {
    ScannerModeDocument = 4,
    ScannerModeBook = 5,
    ScannerModeManual = 6,
    ScannerModeCertificate = 7,
    ScannerModeOriginal = 8,
    ScannerModeMultiAutoEdge = 9,
    ScannerModeCodeScan = 10
};

// Scanner type, as stored in "scanner/type" and "docscan/color_mode".
enum IScannerType : int { ScannerTypeManual = 9, ScannerTypeAuto = 10, ScannerTypeContinuous = 11 };

Q_DECLARE_METATYPE(IColorMode)
Q_DECLARE_METATYPE(IScannerMode)
Q_DECLARE_METATYPE(IScannerType)

#endif // ISCANMODES_H
