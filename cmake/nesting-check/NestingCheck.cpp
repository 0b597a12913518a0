// Links a tonefield2 library from a parent project through its tf:: name.

#include "Crc32.h"

int main()
{
    // The check value of CRC-32: a wrong or missing library fails the link or this.
    const char text[] = "123456789";
    return Quorvel::zip::crc32 (0, text, sizeof (text) - 1) == 0xCBF43926u ? 0 : 1;
}
