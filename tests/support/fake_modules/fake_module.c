/* A stand-in for a module of a game folder (the game's program, its script
   loader, an ASI loader, an older Torporline.asi): nothing but an entry, a
   version resource beside it, and for the ASI loader the pattern of the
   files it looks for, which is how the game folder's check tells one. */
#ifdef FAKE_ASI_LOADER
__attribute__((used)) const char asiPattern[] = "*.asi";
#endif

#ifdef FAKE_PROGRAM
int main(void) { return 0; }
#else
#include <windows.h>
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}
#endif
