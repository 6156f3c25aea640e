/* The dictionary-engine library: word databases (.xdb) and short wave sounds.
 *
 * Every call takes a 16-bit command code. Opening a database returns a handle h; later calls for
 * that database add base = (h + 1) * 1000 to the code. A code below 1000 ("bare") works on the
 * database most recently opened or positioned. Failures give a negative number or a null text.
 * C++ callers name the codes with engine/EngineCommands.h.
 */
#ifndef TAVORA_DIDIZA32_H
#define TAVORA_DIDIZA32_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define DIDIZA32_API __attribute__((visibility("default")))
#else
#define DIDIZA32_API
#endif

/* 0 "mldb+" + path: open, gives h; 100 path: open its index; 2 name: field number;
 * base+10: close; base+108 key: seek (1 exact, 0 on the first greater key, negative: none). */
DIDIZA32_API int32_t CDBCmd(uint16_t code, const char* arg);
/* base+2 field: text of a field of the current record, valid while a few more are read. */
DIDIZA32_API const char* GetDBStr(uint16_t code, int32_t arg);
/* 1 7: current record number; 1 6: number of records; base+2 field: numeric field. */
DIDIZA32_API int32_t GetDBLong(uint16_t code, int32_t arg);
/* base+5 n: go to record n; base+6 n: move n records on (1 = next). */
DIDIZA32_API int32_t CDBCmdLong(uint16_t code, int32_t arg);
/* 100 0 path: load a wave file, gives its sound number 0-9; 20 mode name: play a wave path or
 * "!" + a sound's digit without waiting (mode 3 does not cut a sound that is still playing). */
DIDIZA32_API int32_t EZWaveCmd(uint16_t code, int32_t mode, const char* name);

typedef int32_t (*CDBCmdFunc)(uint16_t code, const char* arg);
typedef const char* (*GetDBStrFunc)(uint16_t code, int32_t arg);
typedef int32_t (*GetDBLongFunc)(uint16_t code, int32_t arg);
typedef int32_t (*CDBCmdLongFunc)(uint16_t code, int32_t arg);
typedef int32_t (*EZWaveCmdFunc)(uint16_t code, int32_t mode, const char* name);

#ifdef __cplusplus
}
#endif

#endif
