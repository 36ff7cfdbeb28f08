/* The program's version record: the values that the Linux program keeps in a section of its
   own and the Windows program in its VERSIONINFO resource. Plain C preprocessor, so that the
   resource compiler reads it too. */

#define VERSION_FIXED 1, 0, 0, 210
#define VERSION_FILE_TEXT "1.0.0.210"
#define VERSION_PRODUCT_FIXED 1, 0, 0, 210
#define VERSION_PRODUCT_TEXT "1.0.0.0"
#define VERSION_PRODUCT_NAME "Quillbrook"
#define VERSION_FILE_DESCRIPTION "Quillbrook"
#define VERSION_COMPANY_NAME "Quillbrook"
#define VERSION_LEGAL_COPYRIGHT ""
#define VERSION_COMMENTS "Points the users of an outdated setup to the latest release"
#define VERSION_LANGUAGE "0409"
#define VERSION_CODE_PAGE "1252"
