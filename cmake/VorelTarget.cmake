# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings are errors in our own code; sanitizers when asked for.
function(vorel_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(VOREL_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# Sanitized libraries need the runtime on every executable that links them.
if(VOREL_SANITIZE)
  add_link_options(-fsanitize=address,undefined)
endif()
