# Puts the files a new installation starts with beside the program: cmake -DDATA=<shipped files>
# -DDST=<program folder> -P ShipDefaults.cmake. The program writes every one of them (the command
# table, the settings, the recent drawings, the tool types) or the user edits it (the G-code
# dialect and its program header), so a file that is there is the user's and is never replaced: each is copied only where
# none exists.
# A program folder without settings has never been installed into: it also gets the first-run
# marker, which the program deletes when it greets the user, so the wizard shows once per
# installation and not again after every build.
if(NOT EXISTS "${DST}/Default.cfg")
    file(TOUCH "${DST}/firstrun")
endif()
foreach(name ComSet.cfg Default.cfg FileHist Gcode.cfg Hlavicka.txt TTypeDef.mtf)
    if(NOT EXISTS "${DST}/${name}")
        file(COPY_FILE "${DATA}/${name}" "${DST}/${name}")
    endif()
endforeach()
# The pictures are the program's own, not the user's: always the shipped ones.
file(COPY "${DATA}/Img" "${DATA}/img" DESTINATION "${DST}")
