# The game ships DejaVu Sans (regular and bold) among its assets. Each file is found through
# fontconfig when fc-match is there, else searched in the usual font folders, so the build does not
# depend on where one distribution keeps its fonts. Sets QUILLORY_FONT_REGULAR and QUILLORY_FONT_BOLD.
find_program(QUILLORY_FC_MATCH fc-match)
set(_font_dirs /usr/share/fonts /usr/local/share/fonts /usr/X11R6/lib/X11/fonts $ENV{HOME}/.local/share/fonts
    $ENV{HOME}/.fonts /Library/Fonts /System/Library/Fonts)
set(_font_suffixes truetype/dejavu dejavu dejavu-sans-fonts TTF truetype .)

function(quillory_find_font variable file pattern)
  if(${variable} AND EXISTS "${${variable}}")
    return()
  endif()
  set(found "")
  if(QUILLORY_FC_MATCH)
    execute_process(COMMAND ${QUILLORY_FC_MATCH} -f "%{file}" "${pattern}"
                    OUTPUT_VARIABLE match RESULT_VARIABLE status ERROR_QUIET)
    # fc-match always answers with some font; only the file we asked for will do.
    get_filename_component(name "${match}" NAME)
    if(status EQUAL 0 AND name STREQUAL file AND EXISTS "${match}")
      set(found "${match}")
    endif()
  endif()
  if(NOT found)
    unset(_search CACHE)
    find_file(_search ${file} PATHS ${_font_dirs} PATH_SUFFIXES ${_font_suffixes} NO_DEFAULT_PATH)
    if(_search)
      set(found "${_search}")
    endif()
    unset(_search CACHE)
  endif()
  if(NOT found)
    message(FATAL_ERROR "The font ${file} (${pattern}) was not found; install it (Debian: fonts-dejavu-core, "
                        "scripts/install-deps.sh does) or pass -D${variable}=/path/to/${file}")
  endif()
  set(${variable} "${found}" CACHE FILEPATH "The ${pattern} font file the game ships" FORCE)
  message(STATUS "Font ${pattern}: ${found}")
endfunction()

quillory_find_font(QUILLORY_FONT_REGULAR DejaVuSans.ttf "DejaVu Sans")
quillory_find_font(QUILLORY_FONT_BOLD DejaVuSans-Bold.ttf "DejaVu Sans:bold")
