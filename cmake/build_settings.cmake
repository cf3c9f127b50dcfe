# What a workshop may want to change in its own build. Override with -D, or edit here.

# x.y.z+build: shown in the program, and the Windows file version that the update check reads.
set(DIZUR_VERSION "0.18.65+371")

set(DIZUR_DEFAULT_SERVER_URL "" CACHE STRING "The server address offered at first start")

# The words that the server demands before it changes an imported repair journal. These only have the right shape:
# set them to your server's.
set(DIZUR_REPAIR_IMPORT_WORD "AAAAAAAAA" CACHE STRING "Confirms a repair import: 9 upper-case characters")
set(DIZUR_IMAGE_COMPLETION_WORD "BBBBBBBBB_BBBBBB" CACHE STRING "Confirms an image completion: 16, one underscore")
set(DIZUR_JOURNAL_ORDER_WORD "CCCCCCC_CCCCCCC" CACHE STRING "Confirms a journal reordering: 15, one underscore")
