#ifndef OFDPAGE_H
#define OFDPAGE_H

#include <string>

// One page of an OFD document: one picture filling the page.
struct OfdPage
{
    std::string fileName; // the picture in Doc_0/Res, without folder
    int width = 0;        // millimetres
    int height = 0;       // millimetres
    int resourceId = 0;   // id of the page's picture resource
};

#endif // OFDPAGE_H
