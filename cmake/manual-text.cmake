# The manual page as plain text with CR LF line ends, for the Windows
# package: rendered by mandoc (or groff), bold and underline taken out.
# usage: cmake -DIN=zandrift.1 -DOUT=file -DMANDOC=mandoc -DGROFF=groff -P manual-text.cmake
if(MANDOC)
  execute_process(COMMAND ${MANDOC} -Tascii -Owidth=78 ${IN}
    OUTPUT_VARIABLE text RESULT_VARIABLE status)
elseif(GROFF)
  execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou ${IN}
    OUTPUT_VARIABLE text RESULT_VARIABLE status)
else()
  message(FATAL_ERROR "The manual page as text needs mandoc or groff")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The manual page would not render: ${status}")
endif()
string(ASCII 8 backspace)
string(REGEX REPLACE "[^\n]${backspace}" "" text "${text}")   # overstrikes
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
