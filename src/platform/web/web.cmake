# The browser's own pieces of the SDL backend, and how the program is linked for the page: one
# .js and one .wasm; the data is packed separately (scripts/web-site.sh) and the page is ours.
file(GLOB _web_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
target_sources(quillory_sdl PRIVATE ${_web_sources})
target_compile_definitions(quillory_sdl PRIVATE QUILLORY_SYSTEM_FONT_DIR="/assets/fonts")
target_link_options(quillory_sdl INTERFACE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ccall,cwrap,UTF8ToString -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sMIN_WEBGL_VERSION=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0
  # SDL's renderer draws with plain WebGL 1; turning on every extension the browser offers
  # costs the first frame up to a sixth of a second.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  "SHELL:--js-library ${CMAKE_CURRENT_LIST_DIR}/browser_page.js"
  "SHELL:--js-library ${CMAKE_CURRENT_LIST_DIR}/browser_audio.js")
set_property(TARGET quillory_sdl APPEND PROPERTY INTERFACE_LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/browser_page.js
  ${CMAKE_CURRENT_LIST_DIR}/browser_audio.js)
