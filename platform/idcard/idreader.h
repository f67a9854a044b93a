// ID-card reader: what the program's card binding expects of the outside
// reader library, which it links at load time.
//
// A session is InitCommExt, Authenticate, ReadBaseFPMsgData, CloseComm. Every
// call blocks until the reader has answered; one caller at a time.
//
// There is no reader library for this system, so this one stands in: with
// KV_VIRTUAL_IDREADER naming a JSON file it plays the card reader that file
// describes (see virtualreader.h), otherwise it answers that no reader is
// attached. A real reader needs its maker's library, which is not packaged.
#pragma once

#define IDREADER_API __attribute__((visibility("default")))

// The card record that ReadBaseFPMsgData fills, the caller's: its size and
// where each text field starts. A field ends at its first zero byte or where
// the next one starts; the last one runs to the end of the record. The texts
// are GB18030.
#define IDREADER_RECORD_SIZE 3912

enum IdReaderField {
    IdReaderName,
    IdReaderSex,
    IdReaderNation,
    IdReaderBirthday, // yyyyMMdd
    IdReaderAddress,
    IdReaderNumber,
    IdReaderAgency,
    IdReaderValidFrom, // yyyyMMdd
    IdReaderValidTo,   // yyyyMMdd
    IdReaderFieldCount
};

#ifdef __cplusplus
constexpr int kIdReaderFieldOffsets[IdReaderFieldCount + 1] = {0,   32,  40,  60,  72,
                                                               144, 164, 196, 208, IDREADER_RECORD_SIZE};
// Name of the photo that a read writes into the caller's folder.
constexpr char kIdReaderPhotoName[] = "photo.bmp";
// InitCommExt opened a reader when its answer lies in this range (the port).
constexpr int kIdReaderFirstPort = 1001;
constexpr int kIdReaderLastPort = 1016;
// ReadBaseFPMsgData read the card.
constexpr int kIdReaderReadOk = 1;
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Opens the reader: its port, 1001 to 1016; any other value means that no
// reader could be opened (0: none attached).
IDREADER_API int InitCommExt(void);

// Finds and selects the card on the open reader. Its answer tells nothing the
// read needs.
IDREADER_API int Authenticate(void);

// Reads the card into record (IDREADER_RECORD_SIZE bytes) and writes its
// photo as "photo.bmp" into folder (UTF-8, a separator is added when
// missing). mode 1 reads the base data and the photo. Answers 1 when the card
// was read; any other value leaves record untouched (-1: reader not open or
// no record given).
IDREADER_API int ReadBaseFPMsgData(int mode, const char *folder, unsigned char *record);

// Closes the reader; harmless when it is not open.
IDREADER_API int CloseComm(void);

#ifdef __cplusplus
}
#endif
