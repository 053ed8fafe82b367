# The browser build's programs (emscripten only; toolchain cmake/web.cmake, preset "web"). The game itself is the
# same module objects as natively: racer.html is the game in a page, racer-node.js the same commands under node on
# the real filesystem (for comparing `racer sim` traces with the native build).

set(RACER_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
set(RACER_PAGE_FONT "${CMAKE_BINARY_DIR}/page-data/DejaVuSans.ttf")
find_program(RACER_PYFTSUBSET pyftsubset)
if(RACER_PYFTSUBSET)
  # The font atlas bakes printable ASCII only, so that is all the page downloads of the font.
  add_custom_command(OUTPUT ${RACER_PAGE_FONT}
    COMMAND ${RACER_PYFTSUBSET} ${RACER_WEB_FONT} --unicodes=U+0020-007E --layout-features= --no-hinting
            --output-file=${RACER_PAGE_FONT}
    DEPENDS ${RACER_WEB_FONT} COMMENT "ASCII subset of the UI font")
else()
  message(WARNING "pyftsubset (Debian's fonttools) not found: the page ships the whole UI font")
  add_custom_command(OUTPUT ${RACER_PAGE_FONT}
    COMMAND ${CMAKE_COMMAND} -E copy ${RACER_WEB_FONT} ${RACER_PAGE_FONT} DEPENDS ${RACER_WEB_FONT})
endif()
add_custom_target(racer_page_font DEPENDS ${RACER_PAGE_FONT})

# The page downloads a smaller copy of the content (tools/make-page-content.py: JSON without indentation, sounds at
# half rate), mounted where the game looks for the content.
set(RACER_PAGE_CONTENT "${CMAKE_BINARY_DIR}/page-data/content")
set(RACER_PAGE_CONTENT_STAMP "${CMAKE_BINARY_DIR}/page-data/content.stamp")
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  file(GLOB_RECURSE RACER_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  add_custom_command(OUTPUT ${RACER_PAGE_CONTENT_STAMP}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make-page-content.py ${CMAKE_SOURCE_DIR}/content
            ${RACER_PAGE_CONTENT}
    COMMAND ${CMAKE_COMMAND} -E touch ${RACER_PAGE_CONTENT_STAMP}
    DEPENDS ${RACER_CONTENT_FILES} ${CMAKE_SOURCE_DIR}/tools/make-page-content.py
    COMMENT "The page's copy of the content")
  add_custom_target(racer_page_content DEPENDS ${RACER_PAGE_CONTENT_STAMP})
else()
  message(WARNING "python3 not found: the page ships the content as it is")
  set(RACER_PAGE_CONTENT "${CMAKE_SOURCE_DIR}/content")
  set(RACER_PAGE_CONTENT_STAMP "")
  add_custom_target(racer_page_content)
endif()

set(RACER_WEB_COMMON_LINK -sALLOW_MEMORY_GROWTH=1 -sEXPORTED_RUNTIME_METHODS=[FS,stringToUTF8,lengthBytesUTF8])
# The page calls the windowed session's frame from its animation frames (emscripten_set_main_loop_arg).
set_target_properties(racer PROPERTIES SUFFIX ".html")
target_compile_definitions(racer PRIVATE RACER_PAGE=1)
# The page runs in browsers only: no node or shell start-up code in its racer.js.
target_link_options(racer PRIVATE ${RACER_WEB_COMMON_LINK} -sENVIRONMENT=web -sMINIFY_HTML=0 -lidbfs.js
  -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
  --shell-file ${CMAKE_SOURCE_DIR}/web/shell.html --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js
  "SHELL:--preload-file ${RACER_PAGE_CONTENT}@${CMAKE_SOURCE_DIR}/content"
  "SHELL:--preload-file ${RACER_PAGE_FONT}@${RACER_WEB_FONT}")
set_property(TARGET racer APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html
  ${CMAKE_SOURCE_DIR}/web/pre.js ${RACER_PAGE_FONT} ${RACER_PAGE_CONTENT_STAMP})
add_dependencies(racer racer_page_font racer_page_content)
configure_file(${CMAKE_SOURCE_DIR}/web/icon.svg ${CMAKE_BINARY_DIR}/icon.svg COPYONLY)

add_executable(racer-node app/main.cpp)
racer_link_modules(racer-node app)
target_link_libraries(racer-node PRIVATE racer_warnings)
target_link_options(racer-node PRIVATE ${RACER_WEB_COMMON_LINK} -sNODERAWFS=1 -sEXIT_RUNTIME=1)
