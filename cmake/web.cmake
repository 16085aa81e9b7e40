# The browser build's libraries, all static and all from the cache scripts/web-libs.sh fills:
# SDL2 and its satellites, FreeType and SQLite compiled for WebAssembly. The header-only packages
# (JSON, glm) are the desktop's own, seen through links in the cache's include folder.
set(QUILLORY_WEB_LIBS "" CACHE PATH "The prefix scripts/web-libs.sh installed the browser's libraries into")
set(QUILLORY_WEB_ASSETS "" CACHE PATH "The assets folder a desktop build made (packed into the site)")
if(NOT EXISTS "${QUILLORY_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in \"${QUILLORY_WEB_LIBS}\": run scripts/web-libs.sh (make web does)")
endif()
set(_web_include ${QUILLORY_WEB_LIBS}/include)
set(_web_lib ${QUILLORY_WEB_LIBS}/lib)

add_library(SQLite::SQLite3 STATIC IMPORTED GLOBAL)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${_web_lib}/libsqlite3.a
                      INTERFACE_INCLUDE_DIRECTORIES ${_web_include})
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)  # the browser build runs on one thread

# Header-only packages: links to the desktop's headers, so no other system header comes along.
foreach(_headers nlohmann glm)
  if(NOT EXISTS ${_web_include}/${_headers})
    file(CREATE_LINK /usr/include/${_headers} ${_web_include}/${_headers} SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_web_include})

# SDL2 with its satellites, in link order (each before what it needs).
add_library(PkgConfig::QUILLORY_SDL INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::QUILLORY_SDL PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_web_include}/SDL2;${_web_include}"
  INTERFACE_LINK_LIBRARIES "${_web_lib}/libSDL2_ttf.a;${_web_lib}/libfreetype.a;${_web_lib}/libSDL2_image.a;${_web_lib}/libSDL2_mixer.a;${_web_lib}/libSDL2.a")
set(QUILLORY_SDL_FOUND TRUE)

# The standard headers the browser's library lacks under their standard names (<coroutine>).
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/src/platform/web/compat)
# Small code for the download (the compiler also trips on some coroutines at -O3); coroutines hand
# over with tail calls (every current browser has them); the library's
# experimental coroutine names are the ones it has.
add_compile_options(-Os -mtail-call -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)
add_link_options(-mtail-call)
