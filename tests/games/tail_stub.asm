; SPDX-License-Identifier: GPL-2.0-or-later
; A DOS program for tests: writes its command tail to TAIL.TXT, then copies
; the start of the file named by its first word that is not a switch (not
; beginning with "-") to FILE.TXT, both in the current directory.
        org 100h

        mov ah, 3Ch             ; create TAIL.TXT
        xor cx, cx
        mov dx, tail_name
        int 21h
        jc quit
        mov bx, ax
        mov ah, 40h             ; write [80h] bytes from 81h
        xor ch, ch
        mov cl, [80h]
        mov dx, 81h
        int 21h
        mov ah, 3Eh
        int 21h

        mov si, 81h             ; si: this character, di: the tail's end
        xor ch, ch
        mov cl, [80h]
        mov di, si
        add di, cx
next:   cmp si, di
        jae quit
        mov al, [si]
        cmp al, ' '
        je blank
        cmp al, '-'
        jne found
skip:   inc si                  ; skip the switch
        cmp si, di
        jae quit
        cmp byte [si], ' '
        jne skip
        jmp next
blank:  inc si
        jmp next

found:  mov dx, si
scan:   inc si
        cmp si, di
        jae ends
        cmp byte [si], ' '
        jne scan
ends:   mov byte [si], 0
        mov ax, 3D00h           ; open it for reading
        int 21h
        jc quit
        mov bx, ax
        mov ah, 3Fh
        mov cx, 256
        mov dx, buffer
        int 21h
        jc quit
        mov [count], ax
        mov ah, 3Eh
        int 21h
        mov ah, 3Ch             ; create FILE.TXT with what was read
        xor cx, cx
        mov dx, file_name
        int 21h
        jc quit
        mov bx, ax
        mov ah, 40h
        mov cx, [count]
        mov dx, buffer
        int 21h
        mov ah, 3Eh
        int 21h

quit:   mov ax, 4C00h
        int 21h

tail_name db 'TAIL.TXT', 0
file_name db 'FILE.TXT', 0
count   dw 0
buffer  times 256 db 0
