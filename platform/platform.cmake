# External libraries of the window and drawing part: SDL2 for the on-screen backend, FreeType for text,
# libpng for screen pictures. The font itself comes from the fonts-dejavu-core package at run time.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TAVRIN_SDL2 REQUIRED IMPORTED_TARGET sdl2)
find_package(Freetype REQUIRED)
find_package(PNG REQUIRED)
target_link_libraries(platform PRIVATE PkgConfig::TAVRIN_SDL2 Freetype::Freetype PNG::PNG)
