# The notices list (services/NoticesList.h), written at build time by quolix_notices from the
# licence files of the Debian packages of what the game links, loads or compiles in (found from
# the files themselves), of the fonts and helper programs it uses, and from backend/'s npm
# packages; and the Debian package's copyright file (QUOLIX_DEBIAN_COPYRIGHT), which names the
# libraries compiled into the game.
#
# The npm packages must be installed (npm ci in backend/, which scripts/install-deps runs):
# without them their copyright lines are unknown, and the build stops here rather than write
# empty ones.
if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/backend/node_modules)
  message(FATAL_ERROR
    "backend/node_modules is missing: the notices list needs the ranking backend's npm packages "
    "for their copyright lines. Run `npm ci` in backend/ (scripts/install-deps does), then "
    "configure again.")
endif()

set(NOTICE_INPUTS)
foreach(lib IN LISTS SDL2_LINK_LIBRARIES SDL2_TTF_LINK_LIBRARIES SDL2_MIXER_LINK_LIBRARIES
                     SDL2_IMAGE_LINK_LIBRARIES FONTCONFIG_LINK_LIBRARIES LIBUNIBREAK_LINK_LIBRARIES
                     LIBXML2_LINK_LIBRARIES SQLITE3_LINK_LIBRARIES CURL_LINK_LIBRARIES
                     ZLIB_LINK_LIBRARIES)
  list(APPEND NOTICE_INPUTS --file ${lib})
endforeach()
get_target_property(NLOHMANN_JSON_INCLUDE nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES)
get_target_property(CLI11_INCLUDE CLI11::CLI11 INTERFACE_INCLUDE_DIRECTORIES)
get_target_property(UTF8CPP_INCLUDE utf8cpp INTERFACE_INCLUDE_DIRECTORIES)
list(GET NLOHMANN_JSON_INCLUDE 0 NLOHMANN_JSON_INCLUDE)
list(GET CLI11_INCLUDE 0 CLI11_INCLUDE)
list(GET UTF8CPP_INCLUDE 0 UTF8CPP_INCLUDE)
# The header-only libraries the game compiles in.
set(NOTICE_COMPILED_IN ${NLOHMANN_JSON_INCLUDE}/nlohmann/json.hpp ${CLI11_INCLUDE}/CLI/CLI.hpp
                       ${UTF8CPP_INCLUDE}/utf8.h)
foreach(header IN LISTS NOTICE_COMPILED_IN)
  list(APPEND NOTICE_INPUTS --file ${header} --compiled-in ${header})
endforeach()
foreach(runtime libstdc++.so.6 libgcc_s.so.1 libc.so.6)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE runtime_file OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND NOTICE_INPUTS --file ${runtime_file})
endforeach()
foreach(helper xdg-open xdg-email)
  find_program(QUOLIX_HELPER_${helper} ${helper})
  if(QUOLIX_HELPER_${helper})
    list(APPEND NOTICE_INPUTS --file ${QUOLIX_HELPER_${helper}})
  endif()
endforeach()
list(APPEND NOTICE_INPUTS --package fonts-noto-cjk --package fonts-noto-core
                          --package fonts-noto-color-emoji --package fonts-dejavu-core)
set(NOTICE_DEPENDS quolix_notices ${CMAKE_SOURCE_DIR}/backend/package-lock.json)
foreach(f /var/lib/dpkg/status ${CMAKE_SOURCE_DIR}/backend/node_modules/.package-lock.json)
  if(EXISTS ${f})
    list(APPEND NOTICE_DEPENDS ${f})
  endif()
endforeach()

# What the package says of the game's own files (packaging/Packaging.cmake sets them).
string(SUBSTRING "${QUOLIX_RELEASE_DATE}" 0 4 QUOLIX_RELEASE_YEAR)
set(QUOLIX_DEBIAN_COPYRIGHT ${QUOLIX_DESKTOP_DIR}/copyright)
set(NOTICES_SOURCE ${CMAKE_BINARY_DIR}/generated/services/NoticesList.cpp)
add_custom_command(OUTPUT ${NOTICES_SOURCE} ${QUOLIX_DEBIAN_COPYRIGHT}
  COMMAND quolix_notices --out ${NOTICES_SOURCE} ${NOTICE_INPUTS}
          --npm-lock ${CMAKE_SOURCE_DIR}/backend/package-lock.json
          --debian-copyright ${QUOLIX_DEBIAN_COPYRIGHT}
          --upstream-name Quolix --contact ${CPACK_PACKAGE_CONTACT}
          --copyright "${QUOLIX_RELEASE_YEAR} ${CPACK_PACKAGE_VENDOR}"
          --license ${QUOLIX_LICENSE} --license-text ${QUOLIX_LICENSE_TEXT}
  DEPENDS ${NOTICE_DEPENDS}
  COMMENT "Writing the notices list and the package's copyright file from the installed packages' licence files"
  VERBATIM)
target_sources(quolix_services PRIVATE ${NOTICES_SOURCE})
