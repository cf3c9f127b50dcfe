# What a workshop may want to change in its own build. Override with -D, or edit here.

# x.y.z+build: shown in the program, and the Windows file version that the update check reads.
set(DIZUR_VERSION "0.18.65+371")

set(DIZUR_DEFAULT_SERVER_URL "" CACHE STRING "The server address offered at first start")
