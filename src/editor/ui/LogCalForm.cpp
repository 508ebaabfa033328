#include "editor/ui/LogCalForm.h"

bool ShowLogCalForm(const QString &fileName, double &Upper, double &Lower, int &HeaderPixels, int &FooterPixels,
                    int scrollIncrement, int sizeIncrement)
{
    (void)fileName;
    (void)Upper;
    (void)Lower;
    (void)HeaderPixels;
    (void)FooterPixels;
    (void)scrollIncrement;
    (void)sizeIncrement;
    return false;
}
