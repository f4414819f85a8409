# Sourced by the scripts that set and read registry values under Wine, of
# any length, byte for byte: through files that reg import reads and reg
# export writes (a command line holds 32,767 characters, a value as many).
#
# reg_file KEY NAME TYPE VALUE: on standard output, the file (UTF-16) that
#   reg import reads to set the value.  TYPE is REG_SZ, REG_EXPAND_SZ,
#   REG_SZ+NUL, REG_EXPAND_SZ+NUL or REG_MULTI_SZ; in the last three, "\0"
#   in VALUE is a NUL, which makes a REG_SZ that is not one plain string,
#   or one with an extra NUL at its end, and separates the strings of a
#   REG_MULTI_SZ.  REG_SZ+BARE is a REG_SZ without its terminator: of no
#   bytes at all when VALUE is empty.  KEY starts with HKCU or HKLM.
# long_path_value N: N characters of Path entries with references
#   (%SystemRoot%, %USERPROFILE%) and spaces, without a separator at the end.
# value_in FILE NAME: the value as reg export wrote it to FILE, "TYPE VALUE"
#   (a NUL inside written "\0"), or "none".
reg_file() {
    local key=$1
    key=${key/#HKCU/HKEY_CURRENT_USER}
    key=${key/#HKLM/HKEY_LOCAL_MACHINE}
    printf '%s' "$4" | KEY=$key NAME=$2 TYPE=$3 perl -MEncode -e '
        local $/; my $s = <STDIN>;
        $s =~ s/\\0/\0/g if $ENV{TYPE} =~ /NUL|MULTI/;
        my %hex = (REG_SZ => 1, "REG_SZ+NUL" => 1, "REG_SZ+BARE" => 1, REG_EXPAND_SZ => 2,
                   "REG_EXPAND_SZ+NUL" => 2, REG_MULTI_SZ => 7);
        $s .= "\0" if $ENV{TYPE} ne "REG_SZ+BARE";
        $s .= "\0" if $ENV{TYPE} eq "REG_MULTI_SZ";
        my $bytes = encode("UTF-16LE", decode("UTF-8", $s));
        my $text = "Windows Registry Editor Version 5.00\r\n\r\n[$ENV{KEY}]\r\n\"$ENV{NAME}\"=hex($hex{$ENV{TYPE}}):"
            . join(",", map { sprintf "%02x", $_ } unpack("C*", $bytes)) . "\r\n\r\n";
        print encode("UTF-16LE", "\x{FEFF}" . $text);'
}
value_in() {
    NAME=$2 perl -MEncode -e '
        local $/; open my $f, "<:raw", $ARGV[0] or die; my $t = <$f>;
        $t = decode("UTF-16", $t) if $t =~ /^\xff\xfe/; $t =~ s/\\\r?\n\s*//g;
        if ($t !~ /^"\Q$ENV{NAME}\E"=(.*?)\r?$/mi) { print "none"; exit }
        my $v = $1;
        if ($v =~ /^hex\(([127])\):(.*)/) {
            my $s = decode("UTF-16LE", pack("C*", map { hex } split /,/, $2));
            print {1 => "REG_SZ ", 2 => "REG_EXPAND_SZ ", 7 => "REG_MULTI_SZ "}->{$1};
            $s =~ s/\0$// if $1 != 7;
            $s =~ s/\0/\\0/g;
            print encode("UTF-8", $s);
        } elsif ($v =~ /^"(.*)"$/) {
            (my $s = $1) =~ s/\\(.)/$1/g;
            print "REG_SZ ", encode("UTF-8", $s);
        } else { print "other $v" }' "$1"
}

long_path_value() {
    local s="" i=0
    while [ ${#s} -lt "$1" ]; do
        s+="%SystemRoot%\\Tools\\Set$i;%USERPROFILE%\\bin\\$i;C:\\Program Files\\Kit $i\\bin;"
        i=$((i + 1))
    done
    s=${s:0:$1}
    [ "${s: -1}" = ";" ] && s=${s:0:$(($1 - 1))}x
    printf '%s' "$s"
}
