/* Drives libDidiza32.so through its five C entry points, as a program that loads it would.
 * Arguments: the library, small.xdb, glossary.xdb (both built by xdbtool), a scratch folder. */
#include "engine/Didiza32.h"

#include <dlfcn.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Filled by main from the loaded library before the first test runs; the tests call the library
   through these pointers alone. */
static CDBCmdFunc cdb_cmd;
static GetDBStrFunc get_db_str;
static GetDBLongFunc get_db_long;
static CDBCmdLongFunc cdb_cmd_long;
static EZWaveCmdFunc ez_wave_cmd;

/* Failed checks are counted and the run goes on, so one run reports them all; main turns the count
   into the exit status. */
static int failures;
/* Each test sets this first, so that a failure message names the test it came from. */
static const char* current_test = "";

/* The do/while wrapper makes the macro a single statement, usable with a semicolon after an if. */
#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "%s:%d [%s] failed: %s\n", __FILE__, __LINE__, current_test,           \
                    #condition);                                                                   \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

/* The argument is evaluated once, into text_, because it is usually a library call; a null result
   counts as a failure and is printed as "(null)". */
#define CHECK_TEXT(actual, expected)                                                               \
    do {                                                                                           \
        const char* text_ = (actual);                                                              \
        if (!text_ || strcmp(text_, (expected)) != 0) {                                            \
            fprintf(stderr, "%s:%d [%s] failed: %s is \"%s\", expected \"%s\"\n", __FILE__,        \
                    __LINE__, current_test, #actual, text_ ? text_ : "(null)", (expected));        \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

static const char* small_path;
static const char* glossary_path;
static const char* scratch;

/* Returns the handle, or a negative number on failure. Opening goes through command 0 with the
   path behind the "mldb+" prefix. */
static int open_database(const char* path) {
    char command[4200];
    snprintf(command, sizeof command, "mldb+%s", path);
    return cdb_cmd(0, command);
}

/* A code carries its database in the thousands and the command in the rest: handle 0 gives base
   1000, so 1108 is command 108 on it. Codes below 1000 are bare and name no database. */
static int base_of(int handle) {
    return (handle + 1) * 1000;
}

static void scratch_file(char* out, size_t size, const char* name) {
    snprintf(out, size, "%s/%s", scratch, name);
}

static void write_file(const char* path, const void* bytes, size_t size) {
    FILE* file = fopen(path, "wb");
    fwrite(bytes, 1, size, file);
    fclose(file);
}

/* Copies at most limit bytes, or the whole file when limit is negative. The last block is cut to
   fit: with a limit of 1024 the first read of up to 4096 bytes is shortened to 1024. */
static void copy_file(const char* from, const char* to, long limit) {
    FILE* in = fopen(from, "rb");
    FILE* out = fopen(to, "wb");
    char buffer[4096];
    size_t n;
    long copied = 0;
    while ((limit < 0 || copied < limit) && (n = fread(buffer, 1, sizeof buffer, in)) > 0) {
        if (limit >= 0 && copied + (long)n > limit)
            n = (size_t)(limit - copied);
        fwrite(buffer, 1, n, out);
        copied += (long)n;
    }
    fclose(in);
    fclose(out);
}

/* Results are not checked here; a statement that did not take effect shows up in the check that
   follows the call. */
static void run_sql(const char* path, const char* sql) {
    sqlite3* db = NULL;
    sqlite3_open(path, &db);
    sqlite3_exec(db, sql, NULL, NULL, NULL);
    sqlite3_close(db);
}

static void test_open_and_fields(void) {
    current_test = "open and fields";
    const int h = open_database(small_path);
    CHECK(h >= 0);
    const int base = base_of(h);
    /* Command 100 takes the path of a database that is already open; for one that is not, it
       fails, as the bad input test shows. */
    CHECK(cdb_cmd(100, small_path) >= 0);
    /* Command 2 turns a field name into its number, which the get functions then take as their
       second argument. */
    CHECK(cdb_cmd((uint16_t)(base + 2), "e_word") == 0);
    CHECK(cdb_cmd(2, "explain") == 1);
    CHECK(cdb_cmd(2, "no_such_field") < 0);
    /* Under command 1, item 6 is the number of records and item 7 the current position, counted
       from 0. */
    CHECK(get_db_long(1, 6) == 30);
    CHECK(get_db_long(1, 7) == 0);
    /* Command 10 closes the database; its handle must be refused from then on. */
    cdb_cmd((uint16_t)(base + 10), NULL);
    CHECK(get_db_long((uint16_t)(base + 1), 6) < 0);
}

static void test_seek_and_move(void) {
    current_test = "seek and move";
    const int h = open_database(small_path);
    const int base = base_of(h);
    CHECK(cdb_cmd(100, small_path) >= 0);

    /* exact: on the first of two records with the key "us" ("US" is stored before "us") */
    CHECK(cdb_cmd((uint16_t)(base + 108), "us") == 1);
    CHECK(get_db_long(1, 7) == 25);
    CHECK_TEXT(get_db_str((uint16_t)(base + 2), 0), "US");

    /* between keys: on the first greater one */
    CHECK(cdb_cmd((uint16_t)(base + 108), "applf") == 0);
    CHECK_TEXT(get_db_str((uint16_t)(base + 2), 0), "apply");

    /* the empty key is at or before every key */
    CHECK(cdb_cmd((uint16_t)(base + 108), "") == 1);
    CHECK(get_db_long(1, 7) == 0);

    /* past the last key: failure, the position stays */
    CHECK(cdb_cmd((uint16_t)(base + 108), "watch") == 1);
    CHECK(cdb_cmd((uint16_t)(base + 108), "zzz") < 0);
    CHECK_TEXT(get_db_str((uint16_t)(base + 2), 0), "watch");

    /* Command 5 moves to an absolute record and returns its number. With 30 records, 0 to 29 are
       valid; the failed moves to 30 and -1 must leave the position at 3. */
    CHECK(cdb_cmd_long((uint16_t)(base + 5), 3) == 3);
    CHECK_TEXT(get_db_str((uint16_t)(base + 2), 0), "apple");
    CHECK(cdb_cmd_long((uint16_t)(base + 5), 30) < 0);
    CHECK(cdb_cmd_long((uint16_t)(base + 5), -1) < 0);
    CHECK(get_db_long(1, 7) == 3);

    CHECK(cdb_cmd_long((uint16_t)(base + 5), 29) == 29);
    CHECK_TEXT(get_db_str((uint16_t)(base + 2), 0), "zoo");
    /* Command 6 moves relative to the current record. From the last one, 29, a step forward fails
       and stays there; from 28 it returns 29. */
    CHECK(cdb_cmd_long((uint16_t)(base + 6), 1) < 0);
    CHECK(get_db_long(1, 7) == 29);
    CHECK(cdb_cmd_long((uint16_t)(base + 5), 28) == 28);
    CHECK(cdb_cmd_long((uint16_t)(base + 6), 1) == 29);

    /* two fields of one record are valid at the same time */
    cdb_cmd_long((uint16_t)(base + 5), 3);
    /* Both pointers are fetched before either is checked: if the library reused one buffer, the
       second call would overwrite "apple". */
    const char* word = get_db_str((uint16_t)(base + 2), 0);
    const char* entry = get_db_str((uint16_t)(base + 2), 1);
    CHECK_TEXT(word, "apple");
    /* Seven bytes are compared: "n.", a control byte, "apl" and a control byte. The octal escape
       stops after three digits, whereas a hexadecimal one would swallow the "a" after it. */
    CHECK(entry && strncmp(entry, "n.\002apl\002", 7) == 0);

    /* a Big5 meaning with a line break inside comes back byte for byte */
    cdb_cmd_long((uint16_t)(base + 5), 4);
    CHECK_TEXT(get_db_str((uint16_t)(base + 2), 1),
               "v.\002aplai\002\xa5\xd3\xbd\xd0\r\n\xc0\xb3\xa5\xce");
    cdb_cmd((uint16_t)(base + 10), NULL);
}

static void test_two_databases_and_bare_codes(void) {
    current_test = "two databases, bare codes";
    const int words = open_database(small_path);
    CHECK(cdb_cmd(100, small_path) >= 0);
    const int glossary = open_database(glossary_path);
    CHECK(cdb_cmd(100, glossary_path) >= 0);
    CHECK(words >= 0 && glossary >= 0 && words != glossary);
    const int wb = base_of(words), gb = base_of(glossary);

    /* a bare code means the database most recently opened ... */
    CHECK(get_db_long(1, 6) == 6);
    /* Kept for the calls below, which use it both with a full code and with a bare one. */
    const int chap = cdb_cmd(2, "chap");
    CHECK(chap == 0);

    /* ... or positioned */
    CHECK(cdb_cmd((uint16_t)(wb + 108), "zoo") == 1);
    CHECK(get_db_long(1, 7) == 29);
    CHECK(get_db_long(1, 6) == 30);

    /* the glossary is keyed by the chapter's decimal text and has a numeric field */
    CHECK(cdb_cmd((uint16_t)(gb + 108), "2") == 1);
    /* This lookup has made the glossary current again, so the bare codes from here on read from
       it. */
    CHECK(get_db_long(1, 7) == 3);
    CHECK(get_db_long((uint16_t)(gb + 2), chap) == 2);
    CHECK_TEXT(get_db_str(2, 1), "sing");
    CHECK_TEXT(get_db_str(2, chap), "2");
    /* Keys compare as text, where "10" comes before "2", so "3" lies past the last key and fails.
       In numeric order it would land on 10 and return 0. */
    CHECK(cdb_cmd((uint16_t)(gb + 108), "3") < 0);
    CHECK(cdb_cmd((uint16_t)(gb + 108), "10") == 1);
    CHECK(get_db_long((uint16_t)(gb + 2), chap) == 10);
    CHECK(cdb_cmd_long(5, 0) == 0);
    CHECK_TEXT(get_db_str(2, 1), "apple");

    /* the word database kept its own position */
    CHECK_TEXT(get_db_str((uint16_t)(wb + 2), 0), "zoo");

    cdb_cmd((uint16_t)(gb + 10), NULL);
    /* Bare codes fail now; they do not fall back to the word database, which is still open. */
    CHECK(get_db_long(1, 7) < 0); /* the current database is gone */
    CHECK_TEXT(get_db_str((uint16_t)(wb + 2), 0), "zoo");
    cdb_cmd((uint16_t)(wb + 10), NULL);
}

static void test_bad_input(void) {
    current_test = "bad input";
    char path[4200];
    CHECK(cdb_cmd(0, NULL) < 0);
    CHECK(cdb_cmd(0, small_path) < 0); /* without "mldb+" */
    CHECK(cdb_cmd(0, "mldb+") < 0);
    CHECK(open_database("/nonexistent/x.xdb") < 0);

    /* A command of 9999 characters, well formed up to its length. The same buffer serves as an
       overlong key further down, so it is freed at the end. */
    char* long_argument = malloc(10000);
    memset(long_argument, 'a', 9999);
    long_argument[9999] = '\0';
    memcpy(long_argument, "mldb+", 5);
    CHECK(cdb_cmd(0, long_argument) < 0);

    scratch_file(path, sizeof path, "garbage.xdb");
    write_file(path, "this is not a database at all, just some text", 46);
    CHECK(open_database(path) < 0);

    scratch_file(path, sizeof path, "other.xdb");
    /* A file left by an earlier run would already hold the table, and CREATE TABLE would fail on
       it. */
    remove(path);
    run_sql(path, "CREATE TABLE t(a); INSERT INTO t VALUES(1);");
    CHECK(open_database(path) < 0);

    scratch_file(path, sizeof path, "truncated.xdb");
    /* Keeps the start of a real database, including the SQLite file header, but cuts the rest off. */
    copy_file(small_path, path, 1024);
    CHECK(open_database(path) < 0);

    scratch_file(path, sizeof path, "noindex.xdb");
    copy_file(small_path, path, -1);
    /* The file still opens without its key index, but everything that looks up by key must fail. */
    run_sql(path, "DROP INDEX records_key;");
    const int h = open_database(path);
    CHECK(h >= 0);
    CHECK(cdb_cmd(100, path) < 0);
    CHECK(cdb_cmd((uint16_t)(base_of(h) + 108), "apple") < 0);
    CHECK(cdb_cmd(100, "/not/open.xdb") < 0);

    scratch_file(path, sizeof path, "nofield.xdb");
    copy_file(small_path, path, -1);
    /* The column goes from the records table only, so the fields the file declares no longer match
       what it holds. */
    run_sql(path, "ALTER TABLE records DROP COLUMN f1;");
    CHECK(open_database(path) < 0);

    const int words = open_database(small_path);
    const int base = base_of(words);
    CHECK(cdb_cmd(100, small_path) >= 0);
    CHECK(cdb_cmd((uint16_t)(base + 108), NULL) < 0);
    CHECK(cdb_cmd((uint16_t)(base + 108), long_argument) < 0);
    CHECK(cdb_cmd((uint16_t)(base + 2), NULL) < 0);
    /* A field number out of range gives NULL from the text call and a negative number from the
       numeric one. */
    CHECK(get_db_str((uint16_t)(base + 2), 7) == NULL);
    CHECK(get_db_str((uint16_t)(base + 2), -1) == NULL);
    CHECK(get_db_long((uint16_t)(base + 2), 7) < 0);
    CHECK(get_db_long(1, 99) < 0);
    CHECK(get_db_str((uint16_t)(base + 55), 0) == NULL); /* unknown command */
    CHECK(cdb_cmd_long((uint16_t)(base + 77), 0) < 0);

    /* unknown handles: never opened, and beyond the last one */
    CHECK(cdb_cmd(50 * 1000 + 108, "apple") < 0);
    CHECK(get_db_str(50 * 1000 + 2, 0) == NULL);
    CHECK(get_db_long(50 * 1000 + 1, 7) < 0);
    CHECK(cdb_cmd_long(50 * 1000 + 5, 0) < 0);
    /* The largest 16-bit code, which works out as handle 64 and command 535. */
    CHECK(cdb_cmd(65535, "x") < 0);

    cdb_cmd((uint16_t)(base + 10), NULL);
    cdb_cmd((uint16_t)(base_of(h) + 10), NULL);
    CHECK(cdb_cmd((uint16_t)(base + 108), "apple") < 0); /* closed */
    free(long_argument);
}

/* Writes a minimal WAV file: a 44-byte header, then 800 samples of two bytes each, 1600 in all.
   The header integers are copied in host byte order, which is the order RIFF wants on a
   little-endian machine. */
static void write_wave(const char* path) {
    /* 8 kHz mono 16-bit, 800 samples of silence */
    unsigned char wave[44 + 1600];
    const unsigned data_size = 1600, rate = 8000, byte_rate = 16000;
    memset(wave, 0, sizeof wave);
    memcpy(wave, "RIFF", 4);
    /* RIFF counts the bytes after its own first eight: 36 of header plus 1600 of data, 1636 for a
       file of 1644. */
    const unsigned riff_size = 36 + data_size;
    memcpy(wave + 4, &riff_size, 4);
    memcpy(wave + 8, "WAVEfmt ", 8);
    const unsigned fmt_size = 16;
    const unsigned short format = 1, channels = 1, align = 2, bits = 16;
    memcpy(wave + 16, &fmt_size, 4);
    memcpy(wave + 20, &format, 2);
    memcpy(wave + 22, &channels, 2);
    memcpy(wave + 24, &rate, 4);
    memcpy(wave + 28, &byte_rate, 4);
    memcpy(wave + 32, &align, 2);
    memcpy(wave + 34, &bits, 2);
    memcpy(wave + 36, "data", 4);
    memcpy(wave + 40, &data_size, 4);
    write_file(path, wave, sizeof wave);
}

/* Needs a library in which no sound has been loaded yet, because it expects the numbers to start
   at 0 and the eleventh file to be refused. */
static void test_waves(void) {
    current_test = "waves";
    char path[4200];
    scratch_file(path, sizeof path, "missing.wav");
    remove(path);
    CHECK(ez_wave_cmd(100, 0, path) < 0);
    scratch_file(path, sizeof path, "text.wav");
    write_file(path, "not a wave file", 15);
    CHECK(ez_wave_cmd(100, 0, path) < 0);
    CHECK(ez_wave_cmd(100, 0, NULL) < 0);
    CHECK(ez_wave_cmd(20, 1, "!0") < 0); /* nothing loaded yet */

    int numbers[10];
    for (int i = 0; i < 10; ++i) {
        char name[32];
        snprintf(name, sizeof name, "sound%d.wav", i);
        scratch_file(path, sizeof path, name);
        write_wave(path);
        /* Command 100 loads a file and returns its number; these ten take all the places there
           are. */
        numbers[i] = ez_wave_cmd(100, 0, path);
        CHECK(numbers[i] == i);
    }
    scratch_file(path, sizeof path, "sound3.wav");
    CHECK(ez_wave_cmd(100, 0, path) == numbers[3]); /* the same file again */
    scratch_file(path, sizeof path, "eleventh.wav");
    write_wave(path);
    /* A new file finds no place, while the repeated sound3.wav above got its old number back and
       used none. */
    CHECK(ez_wave_cmd(100, 0, path) < 0);

    CHECK(ez_wave_cmd(20, 1, "!0") == 0);
    CHECK(ez_wave_cmd(20, 3, "!9") == 0);
    /* This is eleventh.wav, refused for loading a moment ago, so a path works without a loaded
       number. */
    CHECK(ez_wave_cmd(20, 1, path) == 0); /* by path */
    /* After "!" exactly one digit is accepted: none, a letter and two digits all fail. */
    CHECK(ez_wave_cmd(20, 1, "!") < 0);
    CHECK(ez_wave_cmd(20, 1, "!a") < 0);
    CHECK(ez_wave_cmd(20, 1, "!12") < 0);
    CHECK(ez_wave_cmd(20, 1, NULL) < 0);
    CHECK(ez_wave_cmd(20, 1, "/nonexistent.wav") < 0);
    CHECK(ez_wave_cmd(7, 1, "!0") < 0);
}

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: %s LIBRARY SMALL.xdb GLOSSARY.xdb SCRATCH\n", argv[0]);
        return 2;
    }
    small_path = argv[2];
    glossary_path = argv[3];
    scratch = argv[4];
    /* RTLD_NOW resolves the library's functions at once, so a missing dependency is reported here
       and not in the middle of a test. */
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    cdb_cmd = (CDBCmdFunc)dlsym(library, "CDBCmd");
    get_db_str = (GetDBStrFunc)dlsym(library, "GetDBStr");
    get_db_long = (GetDBLongFunc)dlsym(library, "GetDBLong");
    cdb_cmd_long = (CDBCmdLongFunc)dlsym(library, "CDBCmdLong");
    ez_wave_cmd = (EZWaveCmdFunc)dlsym(library, "EZWaveCmd");
    /* All five are checked before any test, since a call through a null pointer would crash
       without a message. */
    if (!cdb_cmd || !get_db_str || !get_db_long || !cdb_cmd_long || !ez_wave_cmd) {
        fprintf(stderr, "an entry point is missing\n");
        return 1;
    }
    test_open_and_fields();
    test_seek_and_move();
    test_two_databases_and_bare_codes();
    test_bad_input();
    test_waves();
    dlclose(library);
    if (failures)
        fprintf(stderr, "%d check(s) failed\n", failures);
    return failures ? 1 : 0;
}
