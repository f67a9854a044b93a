// The virtual card reader that KV_VIRTUAL_IDREADER describes, a JSON file:
//   {
//     "open": 1001,         what InitCommExt answers (default 1001)
//     "read": 1,            what ReadBaseFPMsgData answers (default 1)
//     "fields": {           the card's texts, each empty when missing:
//       "name", "sex", "nation", "birthday", "address", "number",
//       "agency", "validFrom", "validTo"
//     },
//     "photo": "card.png",  picture written as photo.bmp by a read, relative
//                           to the file's folder; none: the read writes none
//     "delayMs": 0          how long a read takes
//   }
// Each text is written GB18030 and cut, on a character boundary, to its
// field's width; a text that fills the width has no zero byte after it.
#pragma once

#include <array>
#include <string>

#include "idcard/idreader.h"

namespace kvidreader {

struct VirtualCard
{
    int openAnswer = kIdReaderFirstPort;
    int readAnswer = kIdReaderReadOk;
    std::array<std::string, IdReaderFieldCount> fields; // GB18030, cut to width
    std::string photo;                                  // empty: no photo
    int delayMs = 0;
};

// The card of the JSON file at path; false with a reason when the file cannot
// be read or is no such description.
bool loadVirtualCard(const std::string &path, VirtualCard *card, std::string *reason);

// Writes the card's fields into a zeroed record of IDREADER_RECORD_SIZE bytes.
void writeRecord(const VirtualCard &card, unsigned char *record);

// Writes the card's photo as photo.bmp into folder; false when the card has
// none or it cannot be written.
bool writePhoto(const VirtualCard &card, const std::string &folder);

} // namespace kvidreader
